% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Inner product for the simultaneous-iteration tests, called by name.
function [v, flag] = simiter_dot (flag, n, z, w)
  v = z' * w;
endfunction
