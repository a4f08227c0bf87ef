#include "cli.h"

#include <ostream>

#include "render_command.h"

namespace vistaloom::cli {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "render") {
        return run_render({args.begin() + 1, args.end()}, out, err);
    }
    err << "usage: vistaloom-cli still|render ...\n";
    return 2;
}

}  // namespace vistaloom::cli
