// The page's links: the address's fragment keys=SCRIPT (the --keys escapes), pace=SECONDS and
// views=NAMES, read into what to type ahead, and written from a session. The key script itself
// is read by the program (trajek_parse_keys). No page: tests/site runs it under node.

// The longest key script a link may carry, in bytes.
const kLinkLimit = 4096;

// What a fragment (without its '#') asks for: { script, pace, views }, the key script as
// bytes, pace and views null where it gives none; or { error } saying why it is refused. An
// empty fragment asks for nothing.
function readFragment(fragment) {
  const refuse = (why) => ({ error: why });
  let params;
  try {
    params = new URLSearchParams(fragment);
  } catch (error) {
    return refuse('its address cannot be read');
  }
  let views = null;
  if (params.has('views')) {
    views = readViews(params.get('views'));
    if (views === null) {
      return refuse(`the views ${JSON.stringify(params.get('views'))} are not zvc and libration`);
    }
  }
  let pace = null;
  if (params.has('pace')) {
    pace = Number(params.get('pace'));
    if (params.get('pace') === '' || !Number.isFinite(pace) || pace < 0) {
      return refuse(`the pace ${JSON.stringify(params.get('pace'))} is no number of seconds`);
    }
  }
  const script = new TextEncoder().encode(params.get('keys') || '');
  if (script.length > kLinkLimit) {
    return refuse(`its keys are longer than ${kLinkLimit} bytes`);
  }
  return { script, pace, views };
}

// The fragment of a link to a session: its key script, the pace and the views' text.
const fragmentOf = (session, pace, views) =>
  `keys=${encodeURIComponent(session)}&pace=${pace}&views=${views}`;
