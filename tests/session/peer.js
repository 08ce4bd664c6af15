// A client of the collaboration server of the tests' own, driven by lines
// on standard input: a JSON message is sent with this client's id put in
// its data (after the first); "dump" prints the document as this client
// holds it; "burst N" draws N cells at once. Every frame received is printed, one a line.
// Usage: node peer.js ws://127.0.0.1:PORT/ (NODE_PATH reaching the server's ws)
const WebSocket = require("ws");
const readline = require("readline");

const ws = new WebSocket(process.argv[2]);
let id = -1;
let doc = null;
const say = (o) => process.stdout.write(JSON.stringify(o) + "\n");

function uncompress(d) {
  const expand = (runs) => runs.flatMap(([v, n]) => Array(n + 1).fill(v));
  const code = expand(d.compressed_data.code), fg = expand(d.compressed_data.fg), bg = expand(d.compressed_data.bg);
  return {columns: d.columns, rows: d.rows, data: code.map((c, i) => [c, fg[i], bg[i]])};
}

// Lines that come before the connection is open wait for it.
let waiting = [];
ws.on("open", () => {
  say({open: true});
  const lines = waiting;
  waiting = null;
  lines.forEach(handle);
});
ws.on("message", (raw) => {
  const text = raw.toString();
  process.stdout.write(text + "\n");
  const m = JSON.parse(text);
  if (m.type === 0) {
    id = m.data.id;
    doc = uncompress(m.data.doc);
  } else if (m.type === 9 && doc && m.data.x < doc.columns && m.data.y < doc.rows) {
    const b = m.data.block;
    doc.data[m.data.y * doc.columns + m.data.x] = [b.code, b.fg, b.bg];
  } else if (m.type === 16 && doc) {
    const next = [];
    for (let y = 0; y < m.data.rows; y++)
      for (let x = 0; x < m.data.columns; x++)
        next.push(x < doc.columns && y < doc.rows ? doc.data[y * doc.columns + x] : [32, 7, 0]);
    doc = {columns: m.data.columns, rows: m.data.rows, data: next};
  }
});
ws.on("close", () => { say({closed: true}); process.exit(0); });
ws.on("error", (e) => { say({error: String(e)}); process.exit(1); });

function handle(line) {
  if (line === "dump") return say({dump: doc});
  // "burst N": N cells drawn as fast as they go, row by row from the top left.
  if (line.startsWith("burst ")) {
    const n = Number(line.slice(6));
    for (let i = 0; i < n; i++) {
      const x = i % doc.columns, y = Math.floor(i / doc.columns) % doc.rows;
      const block = {code: 176 + (i % 3), fg: i % 16, bg: (i >> 4) % 8};
      doc.data[y * doc.columns + x] = [block.code, block.fg, block.bg];
      ws.send(JSON.stringify({type: 9, data: {id, x, y, block}}));
    }
    return;
  }
  const m = JSON.parse(line);
  if (m.type !== 0) m.data = Object.assign({}, m.data, {id});
  if (m.type === 9 && doc && m.data.x < doc.columns && m.data.y < doc.rows) {
    const b = m.data.block;
    doc.data[m.data.y * doc.columns + m.data.x] = [b.code, b.fg, b.bg];
  }
  ws.send(JSON.stringify(m));
}

const input = readline.createInterface({input: process.stdin});
input.on("close", () => ws.close());
input.on("line", (line) => {
  if (waiting) waiting.push(line);
  else handle(line);
});
