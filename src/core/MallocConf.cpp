// jemalloc's settings, compiled into each program that allocates through it (the client and
// the benchmarks). One arena: a client runs a handful of threads, and the default of four per
// core kept a few hundred KiB of each process in arenas its threads barely use.
extern "C" const char* malloc_conf;
extern "C" const char* malloc_conf = "narenas:1";
