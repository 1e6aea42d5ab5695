"""A file server for the repair and download scenarios: /files/NAME serves DIR/NAME; /flaky/N/NAME serves a
damaged copy (the first half of the file) for the first N requests and the real file after; /broken/NAME always
serves the damaged copy; /slow/NAME sends the real file in 64-byte pieces, 0.2 s apart; /held/NAME serves the
real file once a file "release" exists in DIR (at most 25 s later), so a test can keep a download open while it
looks at the program; /late/MS/NAME serves the real file MS milliseconds late.
In place of a manifest: /page is a login page (HTML, status 200), /huge an answer of 16.1 MiB, /loop a redirect to
itself, /to-file a redirect to a file:// address, /not-http a line that is no HTTP answer.
Prints "port P" once it listens on 127.0.0.1."""
import http.server
import os
import sys
import threading
import time

root = sys.argv[1]
seen = {}
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, headers, body):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        if parts[0] == "page":
            return self.answer(200, [("Content-Type", "text/html")], b"<html><body>Wi-Fi login</body></html>")
        if parts[0] == "huge":
            return self.answer(200, [], b" " * (16 * 1024 * 1024 + 100 * 1024))
        if parts[0] == "loop":
            return self.answer(302, [("Location", "/loop")], b"")
        if parts[0] == "to-file":
            return self.answer(302, [("Location", "file:///etc/hostname")], b"")
        if parts[0] == "not-http":
            self.wfile.write(b"SSH-2.0-OpenSSH_9.2\r\n")
            self.close_connection = True
            return
        damaged = False
        if parts[0] == "flaky" and len(parts) == 3:
            with lock:
                seen[self.path] = seen.get(self.path, 0) + 1
                damaged = seen[self.path] <= int(parts[1])
            name = parts[2]
        elif parts[0] == "held" and len(parts) == 2:
            deadline = time.monotonic() + 25
            while not os.path.exists(os.path.join(root, "release")) and time.monotonic() < deadline:
                time.sleep(0.05)
            name = parts[1]
        elif parts[0] == "late" and len(parts) == 3:
            time.sleep(int(parts[1]) / 1000)
            name = parts[2]
        elif parts[0] in ("files", "broken", "slow") and len(parts) == 2:
            damaged = parts[0] == "broken"
            name = parts[1]
        else:
            self.send_error(404)
            return
        path = os.path.join(root, os.path.basename(name))
        if not os.path.isfile(path):
            self.send_error(404)
            return
        body = open(path, "rb").read()
        if damaged:
            body = body[: len(body) // 2]
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if parts[0] != "slow":
            self.wfile.write(body)
            return
        for at in range(0, len(body), 64):
            self.wfile.write(body[at : at + 64])
            self.wfile.flush()
            time.sleep(0.2)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("port", server.server_address[1], flush=True)
server.serve_forever()
