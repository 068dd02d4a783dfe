"""Running a program of the build from the test drivers, natively or under
Wine.

Wine's pipe writes fail now and then: CI once saw hebdate.exe exit 1 with
nothing on either stream (its output and then its message about it both
lost), and a run by hand once printed "write error: Input/output error".
hebdate itself always says why it fails, and natively such a write never
fails, so under Wine either outcome is run once more, with a note in the
log; a program that fails so every time still fails the test.
"""
import subprocess

WINE_WRITE_ERROR = b"hebdate: write error: Input/output error"


def looks_like_wine_write_failure(done):
    stderr = done.stderr.rstrip(b"\r\n")
    return done.returncode != 0 and (
        (done.stdout, stderr) == (b"", b"") or stderr.endswith(WINE_WRITE_ERROR))


def run_program(command, emulated, **options):
    """subprocess.run(command, capture_output=True, **options), once more
    when an `emulated` run fails as Wine's pipes do."""
    done = subprocess.run(command, capture_output=True, **options)
    if emulated and looks_like_wine_write_failure(done):
        print(f"note: {command} exited {done.returncode} with {done.stderr!r} on standard "
              "error, as Wine's failed pipe writes do; run again")
        done = subprocess.run(command, capture_output=True, **options)
    return done
