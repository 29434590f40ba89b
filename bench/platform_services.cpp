// Costs the platform services put on a frame: a preference save, one HTTP pump with requests in
// flight, a JSON record round trip, starting a sound.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"

namespace {

// Owns a temporary directory for as long as it is in scope. Declare it before whatever opens files
// inside, and close those before the scope ends, because the destructor deletes the whole tree.
struct Folder {
    std::filesystem::path path;
    Folder() {
        // A writable array, because mkdtemp replaces the six X characters in place to make a
        // unique name.
        char tmpl[] = "/tmp/jj_bench_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

void BM_PrefsSave(benchmark::State& state) {
    Folder folder;
    engine::Prefs::Open(folder.path);
    const int keys = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        // A new value each round makes every key differ from what was last saved: round 7 stores
        // "7" under all of them. Setting the keys is timed along with the save.
        ++round;
        for (int k = 0; k < keys; ++k) engine::Prefs::SetString("key" + std::to_string(k), std::to_string(round));
        benchmark::DoNotOptimize(engine::Prefs::Save());
    }
    engine::Prefs::Close();
}
BENCHMARK(BM_PrefsSave)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Requests waiting on a server that accepted the connections (in its backlog) and never answers.
void BM_HttpPumpInFlight(benchmark::State& state) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero from the initializer, so the kernel picks a free one; getsockname
    // below reads it back for the URL.
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // The backlog of 64 exceeds the largest run of 32 requests, so the connections complete
    // without any accept call.
    listen(listener, 64);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/wait";
    std::vector<engine::HttpHandle> inFlight;
    // The handles are held through the timed loop. An argument of 0 adds none and gives the cost
    // of an empty pump.
    for (int i = 0; i < state.range(0); ++i) inFlight.push_back(engine::Http::Get(url));
    for (int i = 0; i < 50; ++i) engine::Http::Pump();  // connected and waiting
    for (auto _ : state) engine::Http::Pump();
    // Requests are shut down before their listener closes, so the closing socket cannot disturb
    // them.
    engine::Http::Shutdown();
    close(listener);
}
BENCHMARK(BM_HttpPumpInFlight)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

struct Inventory {
    int bomb = 3, rainbow = 3, knife = 3, position = 3;
    // Too large for 32 bits, so the round trip also covers a 64-bit number.
    long long lastTime = 1700000000000;
    std::vector<int> stars{3, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    JJ_FIELDS(Inventory, bomb, rainbow, knife, position, lastTime, stars)
};

void BM_JsonRecordRoundTrip(benchmark::State& state) {
    Inventory inv;
    for (auto _ : state) {
        const std::string text = engine::Json::ToJson(inv);
        auto back = engine::Json::FromJson<Inventory>(text);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_JsonRecordRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_SilentOneShot(benchmark::State& state) {
    engine::Audio::Init(engine::AudioMode::Silent);
    // 4,410 mono samples at 22,050 Hz last 0.2 s. The 0.3 s update in the loop runs past that end,
    // so sounds do not pile up from one iteration to the next.
    std::vector<float> samples(4410, 0.1f);
    auto clip = engine::AudioClip::FromSamples("pop", samples, 1, 22050);
    engine::AudioPlayer player;
    for (auto _ : state) {
        player.PlayOneShot(clip);
        engine::Audio::Update(0.3);
    }
    engine::Audio::Shutdown();
}
BENCHMARK(BM_SilentOneShot)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the log level is set before any benchmark
// runs, which keeps lines below a warning out of the results.
int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
