// The pause of a drawing, as the window and the terminal have it: the Pause key, Ctrl+S (for a
// keyboard without Pause) and the Pause button hold the drawing where it is, and the same again
// goes on. None of them is a key: the program takes the requests apart from the keys
// (trajekPage.takePauseToggles), so nothing reaches the dialogue, the session's keys (and so
// "Copy link") are those of a drawing never paused, and the picture at the end is the same. The
// program pauses on its own drawing clock, as natively, tells the page (trajekPage.pauseChanged),
// and holds in a wait for input that costs nothing: no frame and no timer runs until a key, the
// break or the end of the pause wakes it. The program takes a pause anywhere but at a prompt, so
// also while a family's next member is sought between two drawings; at a prompt the button is
// disabled, and the key asks for nothing. Whether the drawing is held is page.paused, as the
// program last said.

let pauseToggles = 0; // asked for since the program last looked

// Whether a key is the pause's: Pause (with Ctrl it is the break), or Ctrl+S.
const isPauseKey = (event) =>
  (!event.ctrlKey && (event.key === 'Pause' || event.code === 'Pause')) ||
  (event.ctrlKey && !event.altKey && !event.metaKey && event.code === 'KeyS');

// `running`: the program runs (page.state), so it can be asked whether it would take a pause.
const pauseTaken = (running) => running && Module['_trajek_takes_pause']() !== 0;

// Asks the program to pause, or to go on with the drawing held; false at a prompt, and nothing is
// asked.
function askPause(running) {
  if (!page.paused && !pauseTaken(running)) {
    return false;
  }
  pauseToggles += 1;
  return true;
}

function takePauseToggles() {
  const toggles = pauseToggles;
  pauseToggles = 0;
  return toggles;
}

// A new run has no pause asked for (page.paused is cleared with the run's other state).
function resetPause() {
  pauseToggles = 0;
}

// The button: enabled wherever a pause is taken, pressed while held. A keyboard's focus on it
// goes back to the screen only when it is disabled, rather than to nowhere.
function showPause(running) {
  const held = page.paused;
  const button = document.getElementById('pause');
  const enabled = held || pauseTaken(running);
  if (button.disabled === enabled) {
    if (!enabled && document.activeElement === button) {
      focusScreen();
    }
    button.disabled = !enabled;
  }
  const label = held ? 'Resume' : 'Pause';
  if (button.textContent !== label) {
    button.textContent = label;
    button.setAttribute('aria-pressed', String(held));
  }
}

// The hint while held: how to go on.
const pausedHint = (touch) =>
  touch ? 'Paused: tap Resume to go on.' : 'Paused: Pause, Ctrl+S or Resume goes on.';
