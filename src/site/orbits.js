// "Close this orbit" and "Family" on a finished picture whose start is symmetric: each starts a
// run of its own that types the case's keys from the title, as the program writes them
// (trajek_title_keys), with every start of that run closed as --close does, or its family drawn
// as --family=N does. The closing is the run's, as a command line's option is, so a link carries
// it beside the keys (close=K, family=N: link.js) and replays the run to the bit; the next run
// that no closing starts has none. The members appear as they are found: the program polls its
// input, and so gives the browser its turn, within every correction.

// One button, one gesture and one link: a family of another size comes by its link's family=N.
const kFamilyMembers = 20;

let runClosing = null; // { crossing, members } of the run under way, or null
let nextClosing = null; // that of the next run, from the link or a button

// The closing of each new run: the one asked for, then none.
function startRunClosing() {
  runClosing = nextClosing;
  nextClosing = null;
  Module['_trajek_set_closing'](runClosing ? runClosing.crossing : 0,
                                runClosing ? runClosing.members : 0);
}

// The next run, the same keys typed again, is closed as this one.
function keepRunClosing() {
  nextClosing = runClosing;
}

function setLinkClosing(link) {
  nextClosing = link && link.closing ? link.closing : null;
}

// Shown, not only enabled, where the picture may be closed: elsewhere they would only cover it.
function showOrbitTools(atPicture) {
  const offered = atPicture && Module['_trajek_closing_offered']() !== 0;
  document.getElementById('close-orbit').hidden = !offered;
  document.getElementById('family').hidden = !offered;
}

// Ends the run, as a break does, and types the picture's case in the next, closed as asked.
function closeOrbit(members, at) {
  if (!atPictureNow() || Module['_trajek_closing_offered']() === 0) {
    return;
  }
  const codes = Module['_trajek_title_keys']();
  if (codes === 0) {
    return;
  }
  linkKeys = codesAt(codes);
  nextClosing = { crossing: Module['_trajek_own_crossing'](), members };
  requestBreak(at);
}

function setUpOrbits() {
  const members = { 'close-orbit': 1, family: kFamilyMembers };
  for (const id of Object.keys(members)) {
    const button = document.getElementById(id);
    // A click leaves no focus on it, so that the keys go on reaching the program.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', (event) => {
      event.stopPropagation();
      closeOrbit(members[id], event.timeStamp);
      setTimeout(focusScreen);
    });
  }
}
