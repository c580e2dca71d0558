#!/usr/bin/env python3
"""Serves a built page folder on 127.0.0.1, as a static web host would.

Usage: serve-web.py FOLDER [PORT] [--inline-scripts FILE]    (PORT 0, or taken, means any free port)

Prints the address on the first line of its output, then serves until stopped. Every file is
sent with its type (.wasm as application/wasm, which browsers require to compile it while it
downloads) and revalidated on each visit, so that a new version is seen; requests from a
browser that asks for gzip get it, as a real host sends them. Each file is compressed once and
kept until it changes, as a host does that compresses ahead or caches what it compressed: the
page's first visit is then timed without a compression of the program on every request.

Every answer carries the headers a host of the page should send (docs/web-build.md):
X-Content-Type-Options: nosniff, Vary: Accept-Encoding on what may be sent compressed, and with
a page (.html) and the service worker, the strict Content-Security-Policy the page runs whole
under (a browser reads it from documents and workers alone); a folder is never listed.

--inline-scripts FILE names the scripts a test puts into the page itself, allowed beside the
page's own files: their SHA-256 hashes, in base64, one a line, read again at each request.
--no-policy sends no Content-Security-Policy, for a page that is no build of Brindale's (the
plain form the benchmarks hold the page against sets its styles in its markup).
"""
import argparse
import gzip
import http.server
import io
import os
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
}
COMPRESSED = {".wasm", ".js", ".html", ".css", ".webmanifest", ".svg"}

# What the page needs and no more: its own files, its program compiled ('wasm-unsafe-eval'
# allows WebAssembly alone, no eval of script), no style but its style sheet's and what its
# scripts set through the elements' style properties; no plugins, no other base for its
# addresses, no frame of another site around it.
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'{inline}; style-src 'self'; "
          "object-src 'none'; base-uri 'none'; frame-ancestors 'none'")

_compressed = {}
_compressed_lock = threading.Lock()


def compressed(path):
    """The file gzip-compressed, made again only when the file has changed."""
    status = os.stat(path)
    key = (status.st_mtime_ns, status.st_size)
    with _compressed_lock:
        kept = _compressed.get(path)
        if kept is None or kept[0] != key:
            with open(path, "rb") as f:
                kept = (key, gzip.compress(f.read(), 6))
            _compressed[path] = kept
        return kept[1]


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    # As a host answers: in HTTP/1.0 a browser takes no ETag for a validator, so with no date of
    # change it kept none of the files, and the service worker's copies and every visit without
    # it downloaded each file again in full.
    protocol_version = "HTTP/1.1"

    _tag = None
    _varies = False
    _ruled = False
    inline_scripts = None
    sends_policy = True

    def policy(self):
        hashes = []
        if self.inline_scripts:
            try:
                with open(self.inline_scripts) as f:
                    hashes = [f" 'sha256-{line.strip()}'" for line in f if line.strip()]
            except FileNotFoundError:
                pass
        return POLICY.format(inline="".join(hashes))

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if self._tag:
            self.send_header("ETag", self._tag)
        if self._varies:
            self.send_header("Vary", "Accept-Encoding")
        if self.sends_policy and self._ruled:
            self.send_header("Content-Security-Policy", self.policy())
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    # A folder without an index is no page of the site.
    def list_directory(self, path):
        self.send_error(404)
        return None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        gzipped = ("gzip" in self.headers.get("Accept-Encoding", "")
                   and os.path.splitext(path)[1] in COMPRESSED and os.path.isfile(path))
        # A browser that holds the file asks whether it changed, as it would of any host. The
        # answer goes by the file's exact change time and size: a date has whole seconds only,
        # and a file replaced within the second it was fetched would be taken as unchanged.
        del self.headers["If-Modified-Since"]
        self._tag = None
        self._varies = os.path.splitext(path)[1] in COMPRESSED
        self._ruled = path.endswith(".html") or os.path.basename(path) == "service-worker.js"
        if os.path.isfile(path):
            status = os.stat(path)
            self._tag = f'"{status.st_mtime_ns:x}-{status.st_size:x}{"-gzip" if gzipped else ""}"'
            if self._tag in self.headers.get("If-None-Match", ""):
                self.send_response(304)
                self.end_headers()
                return None
        if not gzipped:
            return super().send_head()
        body = compressed(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):
        pass


def main():
    arguments = argparse.ArgumentParser(description="Serves a built page folder on 127.0.0.1.")
    arguments.add_argument("folder")
    arguments.add_argument("port", nargs="?", type=int, default=0)
    arguments.add_argument("--inline-scripts")
    arguments.add_argument("--no-policy", action="store_true")
    options = arguments.parse_args()
    folder = options.folder
    port = options.port
    PageHandler.inline_scripts = options.inline_scripts
    PageHandler.sends_policy = not options.no_policy

    def handler(*args, **kwargs):
        return PageHandler(*args, directory=folder, **kwargs)

    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
