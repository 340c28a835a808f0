% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The lines a call showed (the output of check_call), trailing blanks
## removed and empty lines dropped.
function lines = shown_lines (out)
  lines = cellfun (@deblank, strsplit (out, "\n"), "UniformOutput", false);
  lines = lines(! cellfun (@isempty, lines));
endfunction
