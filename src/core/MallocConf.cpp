// jemalloc's settings, compiled into each program that allocates through it (the client and
// the benchmarks). One arena: a client runs a handful of threads, and the default of four per
// core kept a few hundred KiB of each process in arenas its threads barely use. Thread caches
// up to 4 KiB blocks: the larger ones an idle client once freed stayed cached in each thread.
extern "C" const char* malloc_conf;
const char* malloc_conf = "narenas:1,tcache_max:4096";  // C linkage from the declaration above
