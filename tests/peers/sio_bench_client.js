// The official socket.io-client receiving the benchmark's events, for
// comparison with ours. Prints one JSON line with the receive window's wall
// and CPU time (the whole process: every thread).
//
//   node sio_bench_client.js URL COUNT [BURST EVERY_MS]
//
// With BURST and EVERY_MS the server paces the events: BURST of them every EVERY_MS ms.
const { io } = require("socket.io-client");
const { performance } = require("perf_hooks");

const [urlText, countText, burstText, everyText] = process.argv.slice(2);
const count = Number(countText || 100000);
const pace = burstText ? { burst: Number(burstText), everyMs: Number(everyText || 5) } : {};
const url = new URL(urlText);
const t0 = performance.now();
const socket = io(url.origin, { path: url.pathname, transports: ["websocket"], reconnection: false });

let received = 0, tables = 0, wallStart = 0, cpuStart = null;
socket.on("connect", () => {
  const connectMs = performance.now() - t0;
  socket.on("move", (m) => { received += m.to >= 0 ? 1 : 0; });
  socket.on("gameObject", (t) => { received++; tables += t.players.length > 0 ? 1 : 0; });
  socket.on("done", () => {
    const wallMs = performance.now() - wallStart;
    const cpu = process.cpuUsage(cpuStart);
    const cpuMs = (cpu.user + cpu.system) / 1000;
    console.log(JSON.stringify({ client: "socket.io-client (JS)", events: received, tables, connectMs, wallMs, cpuMs }));
    socket.close();
    process.exit(received === count ? 0 : 1);
  });
  wallStart = performance.now();
  cpuStart = process.cpuUsage();
  socket.emit("start", { count, ...pace });
});
socket.on("connect_error", (e) => { console.error(`connect_error: ${e.message}`); process.exit(1); });
