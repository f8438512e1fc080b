// The keyboard's way around the page. The screen takes the focus, with its ring, and gets it back
// once a control has done its work and on Esc; a key typed as an answer while a control has the
// focus goes to the program, never to the control (a digit would pick a speed, an Enter on Break
// end the program); and every control is on the Tab order in every engine: WebKit leaves buttons,
// links and checkboxes off it unless they have a tabindex of their own.

const screenElement = () => document.getElementById('screen');

// The screen in view, without scrolling more than that takes.
function screenIntoView() {
  const box = screenElement().getBoundingClientRect();
  if (box.top < 0 || box.bottom > window.innerHeight || box.left < 0 ||
      box.right > window.innerWidth) {
    screenElement().scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }
}

function focusScreen() {
  if (document.activeElement !== screenElement()) {
    screenElement().focus({ preventScroll: true });
  }
  screenIntoView();
}

// Keys that a focused control works by and keeps: its own activation and movement.
const controlKeys = ['Enter', ' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End',
                     'PageUp', 'PageDown', 'Tab'];

// Whether the control with the focus keeps the key; false leaves it to the program, the screen
// having taken the focus back when the key is an answer's. Text fields keep what they are typed
// (the phone's field passes its text on by itself), and Esc on any control only takes the
// focus back.
function keptByControl(event) {
  const target = event.target;
  if (!(target instanceof Element) || target === screenElement() || target.id === 'typed' ||
      target === document.body || event.ctrlKey || event.metaKey) {
    return false;
  }
  const text = target instanceof HTMLTextAreaElement ||
               (target instanceof HTMLInputElement && !['checkbox', 'radio'].includes(target.type));
  if (event.key === 'Escape') {
    event.preventDefault();
    focusScreen();
    return true;
  }
  if (text || controlKeys.includes(event.key) || event.altKey) {
    return true;
  }
  if (event.key.length === 1 || event.key === 'Backspace') {
    focusScreen();
    return false;
  }
  return true;
}

function setUpFocus() {
  for (const control of document.querySelectorAll('button, select, input, a[href]')) {
    if (!control.hasAttribute('tabindex')) {
      control.tabIndex = 0;
    }
  }
  // Once used, a control hands the keys back. (The case form's fields and its Fill keep them:
  // they are filled in before Run is.)
  for (const control of document.querySelectorAll('#bar button, #case button')) {
    control.addEventListener('click', () => setTimeout(focusScreen));
  }
  for (const control of document.querySelectorAll('#bar select, #bar input')) {
    control.addEventListener('change', () => setTimeout(focusScreen));
  }
  // A link to the fragment would start the page again (a new fragment replays a link).
  document.getElementById('skip').addEventListener('click', (event) => {
    event.preventDefault();
    focusScreen();
  });
  focusScreen();
}
