#pragma once

#include "state/reference_records.hpp"

namespace pyrelkin::test_support {

// The sample office's CLOSINGS.SEQ: attorney 450, appraisal 275, credit report 45, fuel oil
// 150, lender's application 300, document preparation 125, recording 60. The six fees without
// the fuel oil add up to 1,255.
inline FixedClosingCosts sampleOfficeFees() {
  FixedClosingCosts fixed;
  fixed.attorneyFee = 450;
  fixed.appraisalFee = 275;
  fixed.creditReportFee = 45;
  fixed.fuelOilAdjustment = 150;
  fixed.lenderApplicationFee = 300;
  fixed.documentPreparationFee = 125;
  fixed.recordingFee = 60;
  return fixed;
}

}  // namespace pyrelkin::test_support
