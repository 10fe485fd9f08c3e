// Compiles a precompiled header once (each tavro_pch target has its own); the targets that name it reuse it.
