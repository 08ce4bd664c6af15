// A small client of the collaboration server for the journeys: joins with
// the nick, group and password given, prints every message it receives as
// one JSON line, and sends each JSON line it reads ({"type": N, "data":
// {...}}) with its own id put in. Needs the server's ws package (NODE_PATH).
// Usage: node session_peer.js URL NICK GROUP PASSWORD
const WebSocket = require("ws");
const readline = require("readline");

const [url, nick, group, pass] = process.argv.slice(2);
const socket = new WebSocket(url);
let id = null;
const waiting = [];

function send(message) {
  message.data = Object.assign({}, message.data || {}, {id});
  socket.send(JSON.stringify(message));
}

socket.on("open", () => socket.send(JSON.stringify({type: 0, data: {nick, group, pass}})));
socket.on("message", (text) => {
  const message = JSON.parse(text);
  if (message.type === 0) {
    id = message.data.id;
    // The document is large; the journey needs only that the join was made.
    console.log(JSON.stringify({type: 0, data: {id, users: message.data.users, columns: message.data.doc.columns,
                                                rows: message.data.doc.rows}}));
    while (waiting.length) send(waiting.shift());
    return;
  }
  console.log(JSON.stringify(message));
});
socket.on("close", () => process.exit(0));
socket.on("error", (e) => {
  console.error(String(e));
  process.exit(1);
});

readline.createInterface({input: process.stdin}).on("line", (line) => {
  if (!line.trim()) return;
  const message = JSON.parse(line);
  if (id === null) waiting.push(message);
  else send(message);
});
