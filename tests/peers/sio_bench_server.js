// The benchmark's server: on "start" {count} it emits `count` events at once,
// a small move update nine times in ten and a ~1.5 kB table state every
// tenth, then "done" {count}. With {burst, everyMs} it paces them instead:
// `burst` events every `everyMs` milliseconds. Prints "PORT <n>" once it listens.
//
//   node sio_bench_server.js [--path /socket.io/socket.io]
const http = require("http");
const { Server } = require("socket.io");

const args = process.argv.slice(2);
const path = args[0] === "--path" ? args[1] : "/socket.io/socket.io";

// The match server's table state: whose turn, the allowed moves and four
// player objects with their stats and chips.
function tableState(i) {
  const colours = ["red", "yellow", "green", "blue"];
  return {
    playerTurn: i % 4, waitingForMove: i % 2 === 0, posiblePos: [4, 17, 30, 43], posiblePosDest: [9, 22, 35, 48],
    throwsLeft: 1, winners: [], counter: "600", info: { winnigAmount: "180.00" }, idleTimeout: "30000",
    players: colours.map((color, seat) => ({
      playerId: String(73500 + seat), playerName: `Player ${seat} नमस्ते दोस्त खिलाड़ी`, color, status: "0",
      stats: { knockouts: seat, chipsLost: 1, totalDistance: 120 + seat + (i % 50) },
      chips: [0, 1, 2, 3].map((k) => ({ pos: (i + k * 13 + seat * 7) % 57, distance: (i + k) % 58 })),
      preservedMoves: seat === 3 ? [6, 6] : undefined, turnsIdle: 0,
    })),
  };
}

const server = http.createServer();
const io = new Server(server, { path, transports: ["websocket"], maxHttpBufferSize: 8 * 1024 * 1024 });
io.on("connection", (socket) => {
  const send = (i) => {
    if (i % 10 === 9) socket.emit("gameObject", tableState(i));
    else socket.emit("move", { i, seat: i % 4, token: i % 4, from: i % 57, to: (i + 3) % 57 });
  };
  socket.on("start", ({ count, burst, everyMs }) => {
    if (!burst) {
      for (let i = 0; i < count; i++) send(i);
      socket.emit("done", { count });
      return;
    }
    let i = 0;
    const timer = setInterval(() => {
      for (let k = 0; k < burst && i < count; k++) send(i++);
      if (i < count) return;
      clearInterval(timer);
      socket.emit("done", { count });
    }, everyMs);
    socket.on("disconnect", () => clearInterval(timer));
  });
});
server.listen(0, "127.0.0.1", () => process.stdout.write(`PORT ${server.address().port}\n`));
process.on("SIGTERM", () => process.exit(0));
