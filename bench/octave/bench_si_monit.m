% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Progress reports of the f02fjf benchmark: ignored.
function bench_si_monit (varargin)
endfunction
