// A hand-written Engine.IO v4 peer on a bare WebSocket, for what a real
// socket.io server never sends. Prints "PORT <n>" once it listens.
//
//   node sio_raw.js garbage   open, connect, a run of malformed frames, then "after"
//   node sio_raw.js silent    open (short ping times), connect, then never pings
//   node sio_raw.js refuse    open, then answers the connect with a connect error
//   node sio_raw.js deep N    connect, then an event and an ack N levels deep, then "after"
//   node sio_raw.js refuse-deep N   answers the connect with an error N levels deep
//   node sio_raw.js refuse-long N   answers the connect with an error message of N characters
//   node sio_raw.js deaf N    connect, then stops reading and pings with N-byte payloads until
//                             the client goes (at most 400,000 pings)
const { WebSocketServer } = require("ws");

const mode = process.argv[2] || "garbage";
const size = Number(process.argv[3] || 0);
const deep = () => "[".repeat(size) + "]".repeat(size);
const wss = new WebSocketServer({ host: "127.0.0.1", port: 0 });

const garbage = [
  "", "x", "9", "4", "49", "42", "42not json", "42{}", "42[]", "42[1,2]", "42[\"e\"", "43", "43abc[1]",
  "4399[\"no such ack\"]", "0{\"sid\":\"again\",\"pingInterval\":1,\"pingTimeout\":1}", "40{\"sid\":\"twice\"}",
  "42/other,[\"elsewhere\",1]", "451-[\"bin\",{\"_placeholder\":true,\"num\":0}]", "42[\"\\ud800\"]",
  "42[\"unhandled\",{\"a\":1}]", "6", "5",
];

wss.on("connection", (ws) => {
  const pingInterval = mode === "silent" ? 300 : 25000;
  const pingTimeout = mode === "silent" ? 200 : 20000;
  ws.send("0" + JSON.stringify({ sid: "raw", upgrades: [], pingInterval, pingTimeout, maxPayload: 1000000 }));
  ws.on("message", (data, isBinary) => {
    const text = data.toString();
    if (isBinary) return;
    if (text === "40") {
      if (mode === "refuse") {
        ws.send("44{\"message\":\"not allowed\"}");
        return;
      }
      if (mode === "refuse-deep") {
        ws.send("44" + deep());
        return;
      }
      if (mode === "refuse-long") {
        ws.send("44" + JSON.stringify({ message: "é".repeat(size) }));
        return;
      }
      ws.send("40{\"sid\":\"raw-nsp\"}");
      if (mode === "garbage") {
        for (const g of garbage) ws.send(g);
        ws.send(Buffer.from([0xde, 0xad, 0xbe, 0xef]), { binary: true });
        ws.send("42[\"after\",{\"ok\":true}]");
      }
      if (mode === "deaf") {
        ws._socket.pause();
        const ping = "2" + "p".repeat(size);
        let sent = 0;
        const more = () => {
          if (ws.readyState !== ws.OPEN || sent >= 400000) return;
          for (let i = 0; i < 2000; i++, sent++) ws.send(ping);
          setImmediate(more);
        };
        more();
      }
      if (mode === "deep") {
        ws.send("42[\"move\"," + deep() + "]");
        ws.send("430" + deep());
        ws.send("42[\"after\",{\"ok\":true}]");
      }
    }
  });
});

wss.on("listening", () => process.stdout.write(`PORT ${wss.address().port}\n`));
process.on("SIGTERM", () => process.exit(0));
