#!/usr/bin/env python3
"""Draws the start window's picture, data/DEFAULT.PNG: a rock-salt lattice in
an oblique view, shaded spheres joined by bonds, on a soft background.

Run from the top folder: python3 scripts/draw_start_picture.py
Only the standard library is used (zlib and struct for the PNG file).
"""
import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 470, 170
SS = 3  # supersampling factor per axis
W, H = WIDTH * SS, HEIGHT * SS

CATION = (150, 90, 200)   # small sphere
ANION = (60, 170, 90)     # large sphere
BOND = (120, 120, 130)


def project(p, yaw=math.radians(32), pitch=math.radians(18)):
    x, y, z = p
    # turn about the vertical axis, then tilt towards the viewer
    xr = x * math.cos(yaw) - y * math.sin(yaw)
    yr = x * math.sin(yaw) + y * math.cos(yaw)
    up = z * math.cos(pitch) - yr * math.sin(pitch)
    depth = z * math.sin(pitch) + yr * math.cos(pitch)
    return xr, up, depth


def main(out_path):
    nx, ny, nz = 4, 2, 2
    atoms = []
    for i in range(nx + 1):
        for j in range(ny + 1):
            for k in range(nz + 1):
                atoms.append(((i, j, k), (i + j + k) % 2))
    proj = {a[0]: project(a[0]) for a in atoms}
    xs = [p[0] for p in proj.values()]
    ys = [p[1] for p in proj.values()]
    margin = 0.6
    scale = min((W - 2 * margin * SS * 30) / (max(xs) - min(xs)),
                (H - 2 * margin * SS * 30) / (max(ys) - min(ys)))
    ox = (W - scale * (max(xs) + min(xs))) / 2
    oy = (H + scale * (max(ys) + min(ys))) / 2

    def screen(p):
        x, y, d = proj[p]
        return ox + scale * x, oy - scale * y, d

    img = [[0.0, 0.0, 0.0] for _ in range(W * H)]
    for y in range(H):
        t = y / (H - 1)
        c = (255 - 25 * t, 255 - 15 * t, 255 - 2 * t)
        for x in range(W):
            img[y * W + x] = list(c)

    items = []
    for (p, kind) in atoms:
        sx, sy, d = screen(p)
        radius = scale * (0.30 if kind == 0 else 0.22)
        items.append((d, 'atom', (sx, sy, radius, ANION if kind == 0 else CATION)))
        for q in ((p[0] + 1, p[1], p[2]), (p[0], p[1] + 1, p[2]), (p[0], p[1], p[2] + 1)):
            if q in proj:
                qx, qy, qd = screen(q)
                items.append(((d + qd) / 2 + 0.01, 'bond', (sx, sy, qx, qy)))
    items.sort(key=lambda it: -it[0])

    light = (-0.45, -0.55, 0.70)
    ln = math.sqrt(sum(v * v for v in light))
    light = tuple(v / ln for v in light)
    half = tuple((light[0], light[1], light[2] + 1.0))
    hn = math.sqrt(sum(v * v for v in half))
    half = tuple(v / hn for v in half)

    def draw_atom(cx, cy, r, colour):
        x0, x1 = int(cx - r) - 1, int(cx + r) + 2
        y0, y1 = int(cy - r) - 1, int(cy + r) + 2
        for y in range(max(0, y0), min(H, y1)):
            dy = (y + 0.5 - cy) / r
            for x in range(max(0, x0), min(W, x1)):
                dx = (x + 0.5 - cx) / r
                rr = dx * dx + dy * dy
                if rr > 1.0:
                    continue
                nzv = math.sqrt(1.0 - rr)
                diffuse = max(0.0, dx * light[0] + dy * light[1] + nzv * light[2])
                specular = max(0.0, dx * half[0] + dy * half[1] + nzv * half[2]) ** 30
                shade = 0.28 + 0.72 * diffuse
                rim = 1.0 if rr < 0.93 else 0.55
                img[y * W + x] = [min(255.0, (c * shade) * rim + 200 * specular) for c in colour]

    def draw_bond(x0, y0, x1, y1, width=2.2 * SS):
        length = math.hypot(x1 - x0, y1 - y0)
        if length == 0:
            return
        ux, uy = (x1 - x0) / length, (y1 - y0) / length
        for y in range(max(0, int(min(y0, y1) - width)), min(H, int(max(y0, y1) + width) + 1)):
            for x in range(max(0, int(min(x0, x1) - width)), min(W, int(max(x0, x1) + width) + 1)):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                along = px * ux + py * uy
                if along < 0 or along > length:
                    continue
                across = abs(px * uy - py * ux)
                if across <= width:
                    edge = 0.75 + 0.25 * (1 - across / width)
                    img[y * W + x] = [c * edge for c in BOND]

    for _, kind, data in items:
        if kind == 'atom':
            draw_atom(*data)
        else:
            draw_bond(*data)

    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])
        for x in range(WIDTH):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SS):
                base = (y * SS + sy) * W + x * SS
                for sx in range(SS):
                    px = img[base + sx]
                    acc[0] += px[0]
                    acc[1] += px[1]
                    acc[2] += px[2]
            row.extend(int(round(v / (SS * SS))) for v in acc)
        rows.append(bytes(row))

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9))
    png += chunk(b'IEND', b'')
    with open(out_path, 'wb') as f:
        f.write(png)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/DEFAULT.PNG')
