#!/usr/bin/env python3
"""Serves the web build, a static site, as a web server should: each file that the build
also wrote compressed (FILE.gz beside FILE) goes out compressed to a browser that takes
gzip, with the right types (application/wasm), and nothing is cached without asking (an
ETag of the file's time and size says whether it changed).

    tools/serve_web.py [--bind ADDRESS] [--port PORT] DIRECTORY

Port 0 lets the system pick one; the line "Serving HTTP on ADDRESS port PORT" says which.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.webmanifest': 'application/manifest+json',
        '.data': 'application/octet-stream',
        '.txt': 'text/plain; charset=utf-8',
    }

    def end_headers(self):
        # Every visit asks whether a file changed (a 304 when it did not): a new build is
        # seen at once, and the page's service worker decides what works offline.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].split('#', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to DIRECTORY/
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return super().send_head()  # a listing, or 404
        sent, encoding = path, None
        if 'gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(path + '.gz'):
            sent, encoding = path + '.gz', 'gzip'
        stat = os.stat(sent)
        # The tag changes with every write, even within the second Last-Modified counts in.
        tag = '"%x-%x"' % (stat.st_mtime_ns, stat.st_size)
        if tag in [given.strip() for given in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return None
        file = open(sent, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('ETag', tag)
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return file


def main():
    parser = argparse.ArgumentParser(description='Serves the web build on this machine.')
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('directory')
    options = parser.parse_args()
    handler = functools.partial(Handler, directory=os.path.abspath(options.directory))
    with http.server.ThreadingHTTPServer((options.bind, options.port), handler) as server:
        print('Serving HTTP on %s port %d' % (options.bind, server.server_address[1]), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
