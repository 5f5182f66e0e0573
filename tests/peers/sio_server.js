// A socket.io@4 server for the client's network tests. Prints "PORT <n>" once
// it listens on 127.0.0.1 (port 0 = any free one) and runs until killed.
//
//   node sio_server.js [--eio3] [--tls CERT KEY] [--ping-interval MS] [--ping-timeout MS]
//                      [--path /socket.io/socket.io]
const fs = require("fs");
const http = require("http");
const https = require("https");
const { Server } = require("socket.io");

const args = process.argv.slice(2);
const opt = { eio3: false, tls: null, pingInterval: 25000, pingTimeout: 20000, path: "/socket.io/socket.io" };
for (let i = 0; i < args.length; i++) {
  switch (args[i]) {
    case "--eio3": opt.eio3 = true; break;
    case "--tls": opt.tls = { cert: fs.readFileSync(args[++i]), key: fs.readFileSync(args[++i]) }; break;
    case "--ping-interval": opt.pingInterval = Number(args[++i]); break;
    case "--ping-timeout": opt.pingTimeout = Number(args[++i]); break;
    case "--path": opt.path = args[++i]; break;
    default: console.error(`sio_server: unknown argument ${args[i]}`); process.exit(2);
  }
}

const server = opt.tls ? https.createServer(opt.tls) : http.createServer();
const io = new Server(server, {
  path: opt.path,
  transports: ["websocket"],
  allowEIO3: opt.eio3,
  pingInterval: opt.pingInterval,
  pingTimeout: opt.pingTimeout,
  maxHttpBufferSize: 8 * 1024 * 1024,  // the tests send 1 MiB payloads
});

io.on("connection", (socket) => {
  socket.emit("welcome", { eio: socket.conn.protocol, query: socket.handshake.query });
  // Sends the argument back as the same event.
  socket.on("echo", (arg) => socket.emit("echo", arg));
  // Answers through the acknowledgement, with two values.
  socket.on("ackMe", (arg, ack) => { if (typeof ack === "function") ack(arg, "second"); });
  // Sends `count` numbered "tick" events at once.
  socket.on("burst", ({ count }) => { for (let i = 0; i < count; i++) socket.emit("tick", { i }); });
  // Sends "late" after `ms`.
  socket.on("later", ({ ms }) => setTimeout(() => socket.emit("late", { ms }), ms));
  // Ends the session from the server side.
  socket.on("kick", () => socket.disconnect(true));
});

server.listen(0, "127.0.0.1", () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});
process.on("SIGTERM", () => process.exit(0));
