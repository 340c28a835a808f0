% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Records every progress report of the simultaneous iteration.
function simiter_monit (state, its, nstab, nacc, k, f, d)
  global SIMITER_LOG
  SIMITER_LOG(end + 1, :) = [state, its, nstab, nacc, k];
endfunction
