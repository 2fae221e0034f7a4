// The owner of a precompiled header: it has no code of its own.
