// A scripted socket.io@4 match server for the match client's tests. Prints
// "PORT <n>" once it listens on 127.0.0.1, then one line per thing it sees:
//   CONNECT <id>       a client connected
//   DISCONNECT <id>    a client went away
//   RAW <id> <packet>  a Socket.IO message packet exactly as it arrived
// and takes one JSON command per line on stdin:
//   {"cmd":"emit","event":"gameStart","args":["1700000000"]}   to every client
//   {"cmd":"raw","packet":"2[\"move\",DEEP]","depth":100000}
//                      a Socket.IO packet as written, DEEP replaced by an array that deep
//   {"cmd":"drop"}     disconnects every client (the server keeps listening)
//   {"cmd":"stop"}     stops listening and disconnects every client
//   {"cmd":"refuse","seconds":1}  refuses new connections for that long
//   {"cmd":"flood","event":"getMessage","args":[{"text":"m$i"}],"rate":1000,"seconds":5}
//                      emits the event to every client `rate` times a second for `seconds`, or
//                      `count` times at once without a rate; "$i" in a text of the arguments
//                      becomes the event's number (from 0), "cycle":[args, args, ...] takes
//                      the arguments in turn; "FLOODED <n>" once the last has gone out
// Every event that asks for an acknowledgement gets {"success":true}.
const http = require("http");
const readline = require("readline");
const { Server } = require("socket.io");

const server = http.createServer();
let refuseUntil = 0;
const io = new Server(server, {
  path: "/socket.io/socket.io",
  transports: ["websocket"],
  allowEIO3: true,
  allowRequest: (req, callback) => callback(null, Date.now() >= refuseUntil),
});
const say = (line) => process.stdout.write(line + "\n");

io.on("connection", (socket) => {
  say("CONNECT " + socket.id);
  socket.conn.on("packet", (p) => {
    if (p.type === "message") say(`RAW ${socket.id} ${p.data}`);
  });
  socket.onAny((...args) => {
    const ack = args[args.length - 1];
    if (typeof ack === "function") ack({ success: true });
  });
  socket.on("disconnect", () => say("DISCONNECT " + socket.id));
});

// A copy of `v` with "$i" in its texts replaced by `i`.
const numbered = (v, i) =>
  typeof v === "string" ? v.replaceAll("$i", String(i))
  : Array.isArray(v) ? v.map((x) => numbered(x, i))
  : v && typeof v === "object" ? Object.fromEntries(Object.entries(v).map(([k, x]) => [k, numbered(x, i)]))
  : v;

function flood(c) {
  const cycle = c.cycle || [c.args || []];
  let sent = 0;
  const emit = () => io.emit(c.event, ...numbered(cycle[sent % cycle.length], sent++));
  if (!c.rate) {
    while (sent < (c.count || 0)) emit();
    say("FLOODED " + sent);
    return;
  }
  const total = Math.round(c.rate * (c.seconds || 1));
  const start = Date.now();
  const timer = setInterval(() => {
    const due = Math.min(total, Math.floor(((Date.now() - start) / 1000) * c.rate));
    while (sent < due) emit();
    if (sent >= total) {
      clearInterval(timer);
      say("FLOODED " + sent);
    }
  }, 5);
}

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  let c;
  try {
    c = JSON.parse(line);
  } catch {
    say("BADCMD " + line);
    return;
  }
  if (c.cmd === "emit") io.emit(c.event, ...(c.args || []));
  else if (c.cmd === "raw") {
    const n = c.depth || 0;
    const packet = c.packet.replace("DEEP", "[".repeat(n) + "]".repeat(n));
    for (const s of io.sockets.sockets.values()) s.conn.send(packet);
  } else if (c.cmd === "drop") io.disconnectSockets(true);
  else if (c.cmd === "flood") flood(c);
  else if (c.cmd === "refuse") refuseUntil = Date.now() + 1000 * c.seconds;
  else if (c.cmd === "stop") {
    server.close();
    io.disconnectSockets(true);
  }
  say("DONE " + c.cmd);
});

server.listen(0, "127.0.0.1", () => say(`PORT ${server.address().port}`));
process.on("SIGTERM", () => process.exit(0));
