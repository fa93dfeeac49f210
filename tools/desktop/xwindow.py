"""A private X server for the desktop player's window test and its benchmark, and what the
test reads off it: pictures of the screen (xwd), windows by name (xwininfo), key presses
and the wheel (xdotool)."""
import os
import re
import struct
import subprocess
import time


class Xvfb:
    """An Xvfb server of its own on the first free display from `first` (by default
    VANTORIK_XVFB_FROM, else 77)."""

    def __init__(self, size="1920x1080", first=None):
        self.size = size
        self.first = first if first is not None else int(os.environ.get("VANTORIK_XVFB_FROM", "77"))
        self.proc = None
        self.display = None

    def __enter__(self):
        for n in range(self.first, self.first + 60):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            self.proc = subprocess.Popen(
                ["Xvfb", f":{n}", "-screen", "0", f"{self.size}x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    # A server that lost the display to another (one still going away, say)
                    # exits at once: only one that answers is ours.
                    time.sleep(0.2)
                    self.display = f":{n}"
                    if self.proc.poll() is None and self.run("xwininfo", "-root").returncode == 0:
                        return self
                    self.display = None
                    break
                if self.proc.poll() is not None:
                    break
                time.sleep(0.05)
            self.proc.kill()
            self.proc.wait()
        raise RuntimeError("no Xvfb display could be started")

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()

    def env(self):
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def run(self, *command):
        return subprocess.run(list(command), env=self.env(), capture_output=True, text=True,
                              timeout=30)

    def windows(self, name):
        """The windows named `name` on the screen, as (id, class) pairs: the class is empty
        for a window without one."""
        out = self.run("xwininfo", "-root", "-children").stdout
        found = []
        for line in out.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "(.*)": \((.*?)\)', line)
            if m and m.group(2) == name:
                classes = re.findall(r'"([^"]*)"', m.group(3))
                found.append((int(m.group(1), 16), classes[-1] if classes else ""))
        return found

    def wait_for_windows(self, name, count, timeout=20.0):
        end = time.time() + timeout
        while time.time() < end:
            found = self.windows(name)
            if len(found) >= count:
                return found
            time.sleep(0.1)
        return self.windows(name)

    def screen(self):
        """The screen as (width, height, pixel(x, y) -> (r, g, b))."""
        data = subprocess.run(["xwd", "-root", "-silent"], env=self.env(), capture_output=True,
                              check=True, timeout=30).stdout
        (header_size, _version, _format, depth, width, height, _offset, byte_order, _unit,
         _bit_order, _pad, bits_per_pixel, line_bytes, _visual, red_mask, green_mask,
         blue_mask, _bits_rgb, _entries, colours) = struct.unpack(">20I", data[:80])
        if bits_per_pixel not in (24, 32) or depth != 24:
            raise RuntimeError(f"xwd gave {bits_per_pixel} bits a pixel at depth {depth}")
        pixels = data[header_size + colours * 12:]
        step = bits_per_pixel // 8
        big = byte_order != 0

        def shift(mask):
            return (mask & -mask).bit_length() - 1

        shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]

        def pixel(x, y):
            at = y * line_bytes + x * step
            v = int.from_bytes(pixels[at:at + step], "big" if big else "little")
            return tuple((v >> s) & 0xFF for s in shifts)

        return width, height, pixel
