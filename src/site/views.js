// The teaching views in text: the views a link or the kept setting names, and the panel of the
// drawing's figures as the program writes it. No page: tests/site runs it under node.

const viewNames = ['zvc', 'libration'];

// The views named in text (names separated by commas, none for none), each true or false; or
// null when it names another or one twice.
function readViews(text) {
  const names = text === '' ? [] : text.split(',');
  if (names.some((name) => !viewNames.includes(name)) || new Set(names).size !== names.length) {
    return null;
  }
  return Object.fromEntries(viewNames.map((name) => [name, names.includes(name)]));
}

// The views that are on, as readViews reads them.
const viewsNamed = (views) => viewNames.filter((name) => views[name]).join(',');

// The panel's figures from the program's lines ("name\tvalue" each): the rows in order, and
// the line without a value, which says why there is no forbidden region, as the note.
function readPanel(text) {
  const rows = [];
  let note = '';
  for (const line of text.split('\n').filter((line) => line !== '')) {
    const [name, value] = line.split('\t');
    if (value === undefined) {
      note = name;
    } else {
      rows.push([name, value]);
    }
  }
  return { rows, note };
}
