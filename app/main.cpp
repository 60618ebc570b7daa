#include "zemplarapp.h"

#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CZemplarApp app(argc, argv);
    const int result = app.InitInstance();
    // Tasks still running end with the process, without waiting for them and before any global
    // they use is destroyed.
    std::fflush(nullptr);
    std::_Exit(result);
}
