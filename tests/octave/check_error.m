% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Calls f asking for nout results and requires it to fail with exactly the
## message text (the host's "orvenf: " prefix and trailing blanks aside).
## Returns what the call printed before the error.  Unlike expect_error,
## the call is made with the number of results the gateway demands, so the
## check under test is reached instead of the result-count check.
function out = check_error (f, nout, text)
  [out, msg] = check_call (f, nout);
  if (isempty (msg))
    error ("expected error [%s], but the call succeeded", text);
  endif
  msg = strtrim (regexprep (msg, "^orvenf: ", ""));
  if (! strcmp (msg, text))
    error ("expected error [%s], got [%s]", text, msg);
  endif
endfunction
