// A small configuration server for development and tests. It answers
// "<path>/gamedetailsdata" with the content of a JSON file, records every
// request (with the form fields of "<path>/adddetails" posts) as one JSON line,
// and can be told to answer with an error status, garbage, a slow reply or no
// reply at all. It listens on the loopback address unless told otherwise.
#include <httplib.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <pthread.h>
#include <csignal>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

enum class ReplyMode { Ok, Error, Garbage, Slow, None };

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string path = "/game";
    std::string data;
    std::string record;
    ReplyMode mode = ReplyMode::Ok;
    int status = 500;
    double delay = 3.0;
};

// Appends one JSON line per request to a file (or standard output).
class RequestRecord {
  public:
    explicit RequestRecord(std::string file) : file_(std::move(file)) {}

    void add(const httplib::Request& req) {
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [name, part] : req.files)
            fields[name] = part.content;
        for (const auto& [name, value] : req.params)
            if (!fields.contains(name)) fields[name] = value;
        nlohmann::json line{{"method", req.method},
                            {"path", req.path},
                            {"contentType", req.get_header_value("Content-Type")},
                            {"multipart", req.is_multipart_form_data()},
                            {"fields", fields}};
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::lock_guard lock(mutex_);
        if (file_.empty()) {
            std::cout << text << std::endl;
            return;
        }
        std::ofstream(file_, std::ios::app) << text << "\n";
    }

  private:
    std::string file_;
    std::mutex mutex_;
};

// Handlers that never answer wait here until the server stops.
class StopSignal {
  public:
    void waitUntilStopped() {
        std::unique_lock lock(mutex_);
        stopped_cv_.wait(lock, [this] { return stopped_; });
    }
    void waitFor(double seconds) {
        std::unique_lock lock(mutex_);
        stopped_cv_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return stopped_; });
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        stopped_cv_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable stopped_cv_;
    bool stopped_ = false;
};

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConfigServer {
  public:
    explicit ConfigServer(Options options)
        : options_(std::move(options)), record_(options_.record) {
        // One request per connection, so that stopping never waits for an idle client.
        server_.set_keep_alive_max_count(1);
        server_.Get(options_.path + "/gamedetailsdata",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        record_.add(req);
                        answer(res, ReadFile(options_.data));
                    });
        server_.Post(options_.path + "/adddetails",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         record_.add(req);
                         answer(res, R"({"status":200,"message":"added"})");
                     });
        // Anything else is recorded too, so that a test sees a wrong address.
        auto other = [this](const httplib::Request& req, httplib::Response& res) {
            record_.add(req);
            res.status = 404;
        };
        server_.Get(".*", other);
        server_.Post(".*", other);
    }

    // The port listened on, or -1.
    int bind() {
        if (options_.port == 0) return server_.bind_to_any_port(options_.host);
        return server_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    void listen() { server_.listen_after_bind(); }
    void stop() {
        stop_.stop();
        server_.stop();
    }

  private:
    void answer(httplib::Response& res, const std::string& body) {
        switch (options_.mode) {
            case ReplyMode::Ok:
                break;
            case ReplyMode::Error:
                res.status = options_.status;
                break;
            case ReplyMode::Garbage:
                res.set_content("<html>\x01\x02 not json {{{ \xff\xfe", "text/html");
                return;
            case ReplyMode::Slow:
                stop_.waitFor(options_.delay);
                break;
            case ReplyMode::None:
                stop_.waitUntilStopped();
                res.status = 503;
                return;
        }
        res.set_content(body, "application/json");
    }

    Options options_;
    RequestRecord record_;
    StopSignal stop_;
    httplib::Server server_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Configuration server for development and tests."};
    cli.add_option("--host", options.host, "address to listen on")->capture_default_str();
    cli.add_option("--port", options.port, "port to listen on, 0 for a free one")
        ->capture_default_str();
    cli.add_option("--path", options.path, "base path of the routes")->capture_default_str();
    cli.add_option("--data", options.data, "JSON file answered to gamedetailsdata")
        ->required()
        ->check(CLI::ExistingFile);
    cli.add_option("--record", options.record, "file to append one JSON line per request to");
    const std::map<std::string, ReplyMode> modes{{"ok", ReplyMode::Ok},
                                                 {"error", ReplyMode::Error},
                                                 {"garbage", ReplyMode::Garbage},
                                                 {"slow", ReplyMode::Slow},
                                                 {"none", ReplyMode::None}};
    cli.add_option("--reply", options.mode, "ok, error (with --status), garbage, slow or none")
        ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
    cli.add_option("--status", options.status, "HTTP status of --reply error")
        ->check(CLI::Range(100, 599))
        ->capture_default_str();
    cli.add_option("--delay", options.delay, "seconds before a --reply slow answer")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    // SIGINT and SIGTERM are taken by a thread of their own, which stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ConfigServer server(options);
    const int port = server.bind();
    if (port < 0) {
        std::cerr << "config-server: cannot listen on " << options.host << ":" << options.port
                  << "\n";
        return 1;
    }
    std::cout << "listening on http://" << options.host << ":" << port << options.path << std::endl;
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.listen();
    // The listener also ends when it fails; let the waiter go in that case too.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
