#include "platform/HttpCurl.h"
#include <curl/curl.h>
#include <dlfcn.h>
#include <memory>

namespace {

// libcurl and the TLS libraries it pulls in are loaded at the first request, not at start: they
// are half again the memory of the window's own start-up, and a run without a version check
// never needs them.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    bool loaded = false;
};

template <typename F> void resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
}

// Null when the library or one of its functions is missing.
const Curl* curlLibrary()
{
    static const Curl curl = [] {
        Curl c;
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return c;
        resolve(library, "curl_global_init", c.globalInit);
        resolve(library, "curl_easy_init", c.easyInit);
        resolve(library, "curl_easy_setopt", c.easySetopt);
        resolve(library, "curl_easy_perform", c.easyPerform);
        resolve(library, "curl_easy_cleanup", c.easyCleanup);
        resolve(library, "curl_easy_strerror", c.easyStrerror);
        resolve(library, "curl_slist_append", c.slistAppend);
        resolve(library, "curl_slist_free_all", c.slistFreeAll);
        c.loaded = c.globalInit && c.easyInit && c.easySetopt && c.easyPerform && c.easyCleanup && c.easyStrerror && c.slistAppend
            && c.slistFreeAll;
        if (c.loaded)
            c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return curl.loaded ? &curl : nullptr;
}

size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto* body = static_cast<QByteArray*>(target);
    const size_t bytes = size * count;
    if (body->size() + static_cast<qsizetype>(bytes) > CurlHttpClient::maxBodySize)
        return 0; // makes curl fail the transfer
    body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// Curl asks this at least about once a second, also while it waits for the server.
int abortWhenAsked(void* aborted, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(aborted)->load() ? 1 : 0;
}

struct CurlDeleter {
    const Curl* lib;
    void operator()(CURL* curl) const { lib->easyCleanup(curl); }
    void operator()(curl_slist* list) const { lib->slistFreeAll(list); }
};

} // namespace

CurlHttpClient::CurlHttpClient(int connectMs, int totalMs)
    : connectTimeoutMs(connectMs)
    , totalTimeoutMs(totalMs)
{
}

HttpClient::Reply CurlHttpClient::get(const QString& url, const QList<QByteArray>& headers)
{
    Reply reply;
    if (aborted) {
        reply.error = QStringLiteral("aborted");
        return reply;
    }
    const Curl* lib = curlLibrary();
    if (!lib) {
        reply.error = QStringLiteral("cannot load libcurl");
        return reply;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(lib->easyInit(), CurlDeleter{lib});
    if (!curl) {
        reply.error = QStringLiteral("cannot start an HTTP request");
        return reply;
    }
    std::unique_ptr<curl_slist, CurlDeleter> headerList(nullptr, CurlDeleter{lib});
    for (const QByteArray& header : headers) {
        // On failure the list so far stays with its owner.
        curl_slist* extended = lib->slistAppend(headerList.get(), header.constData());
        if (!extended) {
            reply.error = QStringLiteral("out of memory");
            return reply;
        }
        (void)headerList.release();
        headerList.reset(extended);
    }
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    CURL* c = curl.get();
    lib->easySetopt(c, CURLOPT_URL, address.constData());
    lib->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(c, CURLOPT_HTTPGET, 1L);
    lib->easySetopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    lib->easySetopt(c, CURLOPT_HTTPHEADER, headerList.get());
    lib->easySetopt(c, CURLOPT_FAILONERROR, 1L);
    lib->easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    lib->easySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeoutMs));
    lib->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    // A proxy from the environment is fine for the maker's site, never for this machine itself.
    lib->easySetopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    lib->easySetopt(c, CURLOPT_WRITEFUNCTION, &appendBody);
    lib->easySetopt(c, CURLOPT_WRITEDATA, &reply.body);
    lib->easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    lib->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(c, CURLOPT_XFERINFOFUNCTION, &abortWhenAsked);
    lib->easySetopt(c, CURLOPT_XFERINFODATA, &aborted);

    const CURLcode code = lib->easyPerform(c);
    if (code != CURLE_OK) {
        reply.body.clear();
        reply.error = QString::fromUtf8(errorText[0] ? errorText : lib->easyStrerror(code));
        return reply;
    }
    reply.ok = true;
    return reply;
}
