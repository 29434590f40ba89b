/* firstframe TIMEOUT_S: prints "ready", then waits for a top-level window to be mapped and
   prints "<epoch s> map <count>" for each map; once the newest mapped window shows more than
   one colour prints "<epoch s> paint <maps>" and exits 0 (1 on timeout). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static int ignore(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

static int varied(Display *d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage *img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long first = XGetPixel(img, 0, 0);
    int found = 0;
    for (int y = 0; y < a.height && !found; y += 3)
        for (int x = 0; x < a.width; x += 3)
            if (XGetPixel(img, x, y) != first) { found = 1; break; }
    XDestroyImage(img);
    return found;
}

int main(int argc, char **argv) {
    double limit = argc > 1 ? atof(argv[1]) : 30, start = now();
    Display *d = XOpenDisplay(NULL);
    if (!d) return 2;
    XSetErrorHandler(ignore);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    printf("ready\n");
    fflush(stdout);
    Window newest = 0;
    int maps = 0;
    while (now() - start < limit) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                newest = e.xmap.window;
                printf("%.6f map %d\n", now(), ++maps);
                fflush(stdout);
            }
        }
        if (newest && varied(d, newest)) {
            printf("%.6f paint %d\n", now(), maps);
            return 0;
        }
        struct timespec z = {0, 3000000};
        nanosleep(&z, NULL);
    }
    printf("timeout\n");
    return 1;
}
