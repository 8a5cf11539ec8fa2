#pragma once
// One visitor from a set of lambdas, for std::visit over a std::variant:
//   std::visit(Overloaded { [](std::int32_t i) { ... }, [](const QString& s) { ... } }, value);
// Overload resolution picks the lambda, so give each alternative a lambda of its exact type:
// an integer must not land in the lambda for double by conversion.

namespace ql {

template <typename... Fs> struct Overloaded : Fs... {
    using Fs::operator()...;
};

} // namespace ql
