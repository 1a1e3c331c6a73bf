#pragma once

// The BPMN readers answer a failure with their neutral value and report nothing: an import
// file that trips a reader only loses what that reader would have read.
template <typename T, typename F>
T kBpmnGuarded(T pNeutral, F&& pWork)
{
    try {
        return pWork();
    } catch (...) {
        return pNeutral;
    }
}
