// Remote settings through the browser's fetch.
#include "platform/web/fetch_remote_config.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/log.h"
#include "platform/desktop/http_remote_config.h"

namespace web {
namespace {

// Each fetch gets a ticket; its outcome waits in Module.pawlinkoFetches[ticket] as {ok, text} until taken.
EM_JS(int, fetch_start, (const char* address, int timeoutMs, int maxBytes), {
    var url = UTF8ToString(address);
    var store = Module.pawlinkoFetches = Module.pawlinkoFetches || {next: 1};
    var ticket = store.next++;
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    var secure = url.toLowerCase().startsWith("https:");
    function done(ok, text) {
        // The timer runs until here, so the time limit covers reading the body as well as waiting
        // for the headers.
        clearTimeout(timer);
        // A null slot means fetch_forget was called, and the late outcome is dropped. While the
        // fetch runs the slot is undefined, which fetch_take reads as not ready.
        if (store[ticket] !== null) store[ticket] = {ok: ok, text: text};
    }
    store[ticket] = undefined;
    fetch(url, {credentials: "omit", cache: "no-store", redirect: "follow", signal: controller.signal})
        .then(function(response) {
            // response.url is the address after redirects. Only a fetch that began on https is
            // refused here; one that began on http may end on either.
            if (secure && response.url && response.url.toLowerCase().startsWith("http:"))
                return done(false, "the answer was redirected from https to http");
            if (response.status < 200 || response.status > 299)
                return done(false, "the server answered HTTP " + response.status);
            // Returning the inner promise lets a failure while reading the body reach the catch
            // below.
            return response.arrayBuffer().then(function(body) {
                // The limit counts raw bytes, before decoding to text.
                if (body.byteLength > maxBytes) return done(false, "the answer is larger than " + maxBytes + " bytes");
                done(true, new TextDecoder("utf-8").decode(body));
            });
        })
        .catch(function(e) {
            // An abort by the timer arrives as a rejection too, so the signal tells a timeout from
            // other failures.
            done(false, controller.signal.aborted ? "no answer within " + timeoutMs + " ms"
                                                  : "the fetch failed: " + e.message);
        });
    return ticket;
});
// The outcome as "1<text>" or "0<problem>", or nothing while the fetch runs; taking it forgets it.
EM_JS(char*, fetch_take, (int ticket), {
    var store = Module.pawlinkoFetches;
    var outcome = store && store[ticket];
    if (!outcome) return 0;
    delete store[ticket];
    var s = (outcome.ok ? "1" : "0") + outcome.text;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// A fetch whose owner went: its outcome is dropped when it comes.
EM_JS(void, fetch_forget, (int ticket), {
    if (Module.pawlinkoFetches) Module.pawlinkoFetches[ticket] = null;
});

}  // namespace

// Poll clears the ticket once it has an outcome, so a nonzero one here marks a fetch whose result
// nobody has taken.
FetchRemoteConfig::~FetchRemoteConfig() {
    if (ticket_) fetch_forget(ticket_);
}

// Runs at most one fetch at a time. Tickets count from 1, which leaves 0 to mean none; after Poll
// has taken an outcome, Start can fetch again.
void FetchRemoteConfig::Start() {
    if (url_.empty() || ticket_) return;
    if (!desktop::HttpRemoteConfig::IsWebAddress(url_)) {
        engine::Log::Warning("Remote settings are fetched only over http or https; none are fetched");
        return;
    }
    ticket_ = fetch_start(url_.c_str(), kTimeoutMs, kMaxBytes);
}

// Never blocks: it returns at once while the fetch runs, so it has to be called repeatedly until
// the outcome is there.
void FetchRemoteConfig::Poll() {
    if (!ticket_) return;
    char* raw = fetch_take(ticket_);
    if (!raw) return;
    const std::string outcome(raw);
    // fetch_take allocated the text with _malloc, and this side owns it; it is copied first.
    std::free(raw);
    ticket_ = 0;
    desktop::HttpRemoteConfig::Answer answer;
    // The first character is the success flag. An empty body that arrived well is "1" and still
    // goes to ParseAnswer, as an empty string.
    if (!outcome.empty() && outcome[0] == '1')
        answer = desktop::HttpRemoteConfig::ParseAnswer(outcome.substr(1));
    else
        answer.problem = outcome.empty() ? "the fetch failed" : outcome.substr(1);
    // Failed fetches and answers that yielded no values both end here, without reaching Apply.
    if (!answer.values) {
        engine::Log::Warning("Remote settings ignored: " + answer.problem);
        return;
    }
    Apply(std::move(*answer.values));
}

}  // namespace web
