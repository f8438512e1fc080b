// The page's keys as the program takes them: what a key pressed means, and how a key script
// writes each, as --keys and the links read them. The key codes (kEnter and the rest: code * 256
// + character, a Ctrl+Break typed ahead by a link kScriptBreak) are the program's own, which the
// build writes before this script (cmake/web/key_codes.js). No state and no page: tests/site runs
// it under node.

// What a key means: a key code, 'break', or null for keys the program does not take. `event`
// needs only the KeyboardEvent's key, code and modifier fields.
function meaning(event) {
  const ctrl = event.ctrlKey;
  if (ctrl && (event.code === 'Pause' || event.key === 'Pause' || event.key === 'Cancel' ||
               event.code === 'ScrollLock' || event.code === 'KeyC')) {
    return 'break';
  }
  // The numpad's decimal key types the program's decimal point whatever the layout.
  if (event.code === 'NumpadDecimal' && !ctrl && !event.altKey && !event.metaKey) {
    return 46;
  }
  switch (event.key) {
    case 'Enter': return kEnter;
    case 'Backspace': return kBackspace;
    case 'ArrowLeft': return kLeft;
    case 'Escape': return kEsc;
  }
  // AltGr arrives as Ctrl+Alt and types a character; Ctrl or Alt alone types none.
  if (event.key.length === 1 && !event.metaKey && ctrl === event.altKey) {
    const ch = event.key.charCodeAt(0);
    if (ch >= 0x20 && ch <= 0x7e) {
      return ch;
    }
  }
  return null;
}

// A key as a key script writes it.
function scriptOf(code) {
  switch (code) {
    case kEnter: return '\\n';
    case kBackspace: return '\\b';
    case kLeft: return '\\l';
    case kEsc: return '\\e';
    case kScriptBreak: return '\\c';
    case 92: return '\\\\';
  }
  return String.fromCharCode(code);
}

// A text types no Enter, so no more of it can reach the dialogue than a key that passes a wait
// and the longest line it keeps (kMaxLine of src/screen/screen_input.cpp); a longer paste would
// only keep the program busy with keys it drops.
const kLongestLine = 255;
const kTextLimit = kLongestLine + 1;

// Printable ASCII of a text as key codes, the first kTextLimit of them; the rest types nothing.
function textCodes(text) {
  const codes = [];
  for (const ch of text) {
    const code = ch.charCodeAt(0);
    if (codes.length === kTextLimit) {
      break;
    }
    if (ch.length === 1 && code >= 0x20 && code <= 0x7e) {
      codes.push(code);
    }
  }
  return codes;
}
