// The benchmark program: runs one operation of the core the way the upgrade task does, with its
// progress messages delivered to a receiver thread, and reports on standard error its result, the
// number of messages and the process's peak memory. Timing is left to the caller (bench/run), so
// that Zemplar and the tools it is compared with are timed alike.
//
//   zemplar_bench download <url> <file>     DownloadFile
//   zemplar_bench extract <package> <dir>   ExtractArchive (its item lines go to standard output)
//   zemplar_bench check <package>           CheckArchive
//   zemplar_bench idle                      nothing: the program's own peak memory

#include "receiverthread.h"

#include "archive/extractarchive.h"
#include "server/download.h"

#include <QCoreApplication>
#include <cstdio>
#include <curl/curl.h>
#include <sys/resource.h>

namespace {

long PeakMemoryKib()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Usage()
{
    std::fputs(
        "usage: zemplar_bench download <url> <file> | extract <package> <dir> | check <package> | idle\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return Usage();
    const QString& operation = arguments.first();

    int result = 1;
    uint64_t messages = 0;
    {
        ReceiverThread receiver;
        if (operation == u"download" && arguments.size() == 3)
            result = DownloadFile(arguments[1], arguments[2], &receiver);
        else if (operation == u"extract" && arguments.size() == 3)
            result = ExtractArchive(arguments[1], arguments[2], &receiver);
        else if (operation == u"check" && arguments.size() == 2)
            result = CheckArchive(arguments[1], [](unsigned) {});
        else if (operation != u"idle" || arguments.size() != 1)
            return Usage();
        messages = receiver.Messages();
    }
    std::fflush(stdout);
    std::fprintf(stderr, "result=%d messages=%llu maxrss_kib=%ld\n", result, static_cast<unsigned long long>(messages),
        PeakMemoryKib());
    curl_global_cleanup();
    return result == 1 ? 0 : 1;
}
