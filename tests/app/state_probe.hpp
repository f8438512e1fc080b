#pragma once
// What the state probe module exports: the process state as the module's own code sees it.

struct StateProbe {
    bool (*closed_at_start)(int descriptor);
    void (*watch)();
    void (*restore)();
    int (*noted)();
};

extern "C" [[gnu::visibility("default")]] const StateProbe trajek_probe_module;
