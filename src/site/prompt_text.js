// The question the program's screen asks, as page text: where the emulated 80-column glyphs are
// too small to read (a phone; index.html says where), the page shows it beside the keys at a
// readable size. The text alone, which tests/site runs under node; the page gives it the screen's
// text grid.
//
// The dialogue asks for a line by printing "? " at the start of a row and echoing the answer
// after it (wrapping at the 80th column); its question stands on the rows just above, each
// starting in the first column. Indented rows above them are a menu's entries, not the question.

const screenColumns = 80;

// {question, answer} of the line the screen asks for: the rows of the question joined by a blank,
// and the answer typed so far. For a wait for any key, the last row with text as the question
// and no answer; empty strings for a screen with no text.
function promptOf(text, lineWanted) {
  const rows = text.split('\n');
  let at = -1;
  for (let row = rows.length - 1; row >= 0; --row) {
    if (/^\?( |$)/.test(rows[row])) {
      at = row;
      break;
    }
  }
  if (!lineWanted || at < 0) {
    const last = rows.filter((row) => row.trim() !== '').pop();
    return { question: last === undefined ? '' : last.trim(), answer: '' };
  }
  const question = [];
  for (let row = at - 1; row >= 0 && /^\S/.test(rows[row]) && !/^\?( |$)/.test(rows[row]);
       --row) {
    question.unshift(rows[row].trim());
  }
  // A wrapped answer goes on in the rows after its first, each a whole row but the last.
  let answer = rows[at].slice(2);
  for (let row = at + 1; row < rows.length && rows[row] !== ''; ++row) {
    answer = answer.padEnd(screenColumns - 2 + (row - at - 1) * screenColumns) + rows[row];
  }
  return { question: question.join(' '), answer };
}

