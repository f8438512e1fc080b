// The operations of the software float as functions of their own (soft_ext.hpp), compiled for
// speed, for the builds that call them rather than inline them (WebAssembly): each takes the
// operands' words as scalars, which a call there passes in registers, and inlines the operation.

#include "arith/soft_ext.hpp"

namespace arith::soft_ext_detail {

SoftExt add_words(std::uint64_t a_sig, std::uint64_t a_sign_exp, std::uint64_t b_sig,
                  std::uint64_t b_sign_exp, bool subtract) noexcept {
    const SoftExt b = SoftExt::of_words(b_sig, b_sign_exp);
    return SoftExt::add(SoftExt::of_words(a_sig, a_sign_exp), b, b.neg() != subtract);
}

SoftExt multiply_words(std::uint64_t a_sig, std::uint64_t a_sign_exp, std::uint64_t b_sig,
                       std::uint64_t b_sign_exp) noexcept {
    return SoftExt::multiply(SoftExt::of_words(a_sig, a_sign_exp),
                             SoftExt::of_words(b_sig, b_sign_exp));
}

SoftExt divide_words(std::uint64_t a_sig, std::uint64_t a_sign_exp, std::uint64_t b_sig,
                     std::uint64_t b_sign_exp) noexcept {
    return SoftExt::divide(SoftExt::of_words(a_sig, a_sign_exp),
                           SoftExt::of_words(b_sig, b_sign_exp));
}

SoftExt sqrt_words(std::uint64_t sig, std::uint64_t sign_exp) noexcept {
    return SoftExt::root(SoftExt::of_words(sig, sign_exp));
}

double double_words(std::uint64_t sig, std::uint64_t sign_exp) noexcept {
    return SoftExt::of_words(sig, sign_exp).to_double();
}

}  // namespace arith::soft_ext_detail
