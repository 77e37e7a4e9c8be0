/*
 * Supplies the random draws and the error line behind the templates in ComTool.h.
 */
#include "core/ComTool.h"

#include "engine/Format.h"
#include "engine/Random.h"
#include "engine/TypeName.h"

bool ComTool::IsSuccess(float probability) {
    if (probability >= 1.0f) return true;
    return engine::Random::Value() < probability;
}

void ComTool::ReportLengthMismatch(std::size_t count, std::size_t weightCount) {
    ErrLog(engine::fmt::Format("随机列表数量:{0}和权重列表数量:{1}不一", count, weightCount),
           engine::TypeNameOf<ComTool>());
}

// With weights 1 and 3 the total is 4: a draw of 0 picks the first element, 1 to 3 the second.
int ComTool::DrawBelow(int total) { return total <= 0 ? 0 : engine::Random::Range(0, total); }

std::mt19937 ComTool::FreshGenerator() { return std::mt19937(engine::Random::Generator()()); }
