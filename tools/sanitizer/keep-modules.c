/* Preloaded into sanitizer runs: a dlclose that keeps every module loaded.
 * Mesa's GL driver is unloaded when the video subsystem quits; LeakSanitizer checks at exit, no
 * longer sees the driver's globals that still hold its one-time allocations, and would report
 * them as leaks it cannot even name. With modules kept, only memory nothing points to is a leak. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
