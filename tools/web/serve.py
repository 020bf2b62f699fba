#!/usr/bin/env python3
"""Serves the built web page (a static folder) over HTTP, gzip-compressed for browsers that accept it.

Usage: serve.py SITE_DIR [--host 127.0.0.1] [--port 8080]
Only files inside SITE_DIR are served. --port 0 takes a free port; the address is printed either way.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".css": "text/css"}
_cache = {}  # path -> (mtime, compressed bytes)


def compressed(path):
    """The file gzip-compressed, or None where that would not make it smaller (pictures, sounds)."""
    mtime = os.stat(path).st_mtime_ns
    hit = _cache.get(path)
    if hit and hit[0] == mtime:
        return hit[1]
    with open(path, "rb") as f:
        raw = f.read()
    data = gzip.compress(raw, compresslevel=6, mtime=0)
    if len(data) > len(raw) * 0.95:
        data = None
    _cache[path] = (mtime, data)
    return data


def compress_all(site):
    """Compressed before the first visitor, as a static host keeps its files compressed."""
    for folder, _, names in os.walk(site):
        for name in names:
            compressed(os.path.join(folder, name))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # The page is rebuilt in place: browsers check for a newer copy instead of guessing.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if (os.path.isdir(path) or not os.path.isfile(path)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        body = compressed(path)
        if body is None:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self._body = body
        return None

    def do_GET(self):
        self._body = None
        f = self.send_head()
        if self._body is not None:
            self.wfile.write(self._body)
        elif f:
            try:
                self.copyfile(f, self.wfile)
            finally:
                f.close()

    def log_message(self, fmt, *args):
        if os.environ.get("WARRIOR_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description="Serve the built web page.")
    p.add_argument("site")
    p.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: the local network too)")
    p.add_argument("--port", type=int, default=8080, help="port to listen on (0: a free one)")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.site, "index.html")):
        sys.exit(f"no built page in {a.site} (index.html is missing)")
    compress_all(a.site)
    handler = functools.partial(Handler, directory=os.path.abspath(a.site))
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    host, port = server.server_address[:2]
    print(f"serving the game at http://{host}:{port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
