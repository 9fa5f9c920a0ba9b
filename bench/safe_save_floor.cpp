// The floor of "Quitter": the least a program can do to put the same bytes safely on disk, in a
// fresh process that read them and then stayed idle as long as the program did. Each file goes
// to a temporary file beside it, fsync, rename over it; then the folder's fsync, once. Prints the
// time of the writing in ms.
//   safe_save_floor PAUSE_MS FILE...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool EcritTout(int fd, const std::string& octets)
{
    std::size_t fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
        if (n <= 0)
            return false;
        fait += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PAUSE_MS FILE...\n", argv[0]);
        return 2;
    }
    const unsigned pause = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    std::vector<std::string> noms(argv + 2, argv + argc), contenus;
    for (const auto& nom : noms) {
        std::ifstream f(nom, std::ios::binary);
        contenus.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (!f.good() && !f.eof())
            return 1;
    }
    ::usleep(pause * 1000);

    const auto debut = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < noms.size(); ++i) {
        std::string temporaire = noms[i] + ".XXXXXX";
        const int fd = ::mkstemp(temporaire.data());
        if (fd < 0 || !EcritTout(fd, contenus[i]) || ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(temporaire.c_str(), noms[i].c_str()) != 0)
            return 1;
    }
    const auto dossier = std::filesystem::absolute(noms.front()).parent_path();
    const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY);
    if (d < 0 || ::fsync(d) != 0)
        return 1;
    ::close(d);
    std::printf("%.3f\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
    return 0;
}
