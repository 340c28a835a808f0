% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The operator of the simultaneous-iteration tests (the global SIMITER_A),
## called by name.
function [flag, w] = simiter_image (flag, n, z)
  global SIMITER_A
  w = SIMITER_A * z;
endfunction
