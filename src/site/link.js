// The page's links: the address's fragment keys=SCRIPT (the --keys escapes), pace=SECONDS,
// views=NAMES and trace=on|off (whether the trace is kept), read into what to type ahead, and
// written from a session. The key script itself is read by the program (trajek_parse_keys). No
// page: tests/site runs it under node.

// The longest key script a link may carry, in bytes: a session of several hundred drawings (a
// case 4 typed in full is about 80 bytes). Firefox, WebKit and Chromium all open and replay a
// link of this length (tests/web), in about a second.
const kLinkLimit = 65536;

// The bytes of a fragment's value as a form writes it: '+' a blank, %XX the byte XX, any other
// character its UTF-8. The keys are these bytes, as --keys takes them, whatever text they make.
function valueBytes(text) {
  const bytes = [];
  for (let i = 0; i < text.length;) {
    const escape = text.slice(i + 1, i + 3);
    if (text[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(escape)) {
      bytes.push(parseInt(escape, 16));
      i += 3;
    } else if (text[i] === '+') {
      bytes.push(32);
      i += 1;
    } else {
      const ch = String.fromCodePoint(text.codePointAt(i));
      bytes.push(...new TextEncoder().encode(ch));
      i += ch.length;
    }
  }
  return Uint8Array.from(bytes);
}

// What a fragment (without its '#') asks for: { script, pace, views, trace }, the key script as
// bytes, pace, views and trace null where it gives none; or { error } saying why it is refused. An
// empty fragment asks for nothing; a name the page does not know is left alone.
function readFragment(fragment) {
  const refuse = (why) => ({ error: why });
  const given = new Map();
  for (const part of fragment.split('&').filter((part) => part !== '')) {
    const at = part.indexOf('=');
    const name = new TextDecoder().decode(valueBytes(at < 0 ? part : part.slice(0, at)));
    if (given.has(name) && ['keys', 'pace', 'views', 'trace'].includes(name)) {
      return refuse(`it gives ${name} twice`);
    }
    given.set(name, valueBytes(at < 0 ? '' : part.slice(at + 1)));
  }
  const text = (name) => new TextDecoder().decode(given.get(name));
  let views = null;
  if (given.has('views')) {
    views = readViews(text('views'));
    if (views === null) {
      return refuse(`the views ${JSON.stringify(text('views'))} are not zvc and libration`);
    }
  }
  let pace = null;
  if (given.has('pace')) {
    pace = Number(text('pace'));
    if (text('pace') === '' || !Number.isFinite(pace) || pace < 0) {
      return refuse(`the pace ${JSON.stringify(text('pace'))} is no number of seconds`);
    }
  }
  let trace = null;
  if (given.has('trace')) {
    trace = readTraceKeep(text('trace'));
    if (trace === null) {
      return refuse(`the trace ${JSON.stringify(text('trace'))} is not on or off`);
    }
  }
  const script = given.get('keys') || new Uint8Array(0);
  if (script.length > kLinkLimit) {
    return refuse(`its keys are longer than ${kLinkLimit} bytes`);
  }
  return { script, pace, views, trace };
}

// The fragment of a link to a session: its key script, the pace, the views' text and whether
// the trace is kept (on or off).
const fragmentOf = (session, pace, views, trace) =>
  `keys=${encodeURIComponent(session)}&pace=${pace}&views=${views}&trace=${trace}`;
