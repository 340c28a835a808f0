% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function old = orvenf_threads (varargin)
% ORVENF_THREADS  Read or set the number of threads of the orvenf routines.
%
% Call
%   n = orvenf_threads ()       the number of threads the next orvenf call
%                               will use
%   old = orvenf_threads (n)    use n threads from the next call on (n a
%                               positive integer), or return to the default
%                               (n = 0); returns the count before the call
%
% The count is, in this order:
%   1. the environment variable ORVEN_NUM_THREADS, a positive integer;
%   2. else the environment variable OMP_NUM_THREADS (its first value);
%   3. else the number of processors this Octave may run on (its CPU
%      affinity, as 'nproc' prints it).
% Counts above 4096 are taken as 4096.
%
% orvenf_threads (n) sets ORVEN_NUM_THREADS in Octave's environment, and
% orvenf_threads (0) removes it; the module reads the variable at each
% call.  So setenv ('ORVEN_NUM_THREADS', '3') and unsetenv
% ('ORVEN_NUM_THREADS') at the prompt do the same, and the variable set
% before Octave starts (ORVEN_NUM_THREADS=2 octave) sets the count of the
% whole session.  The setting lasts until changed or until Octave exits.
%
% The results are the same bits at any thread count: threads share out the
% elements of a result (columns, rows, blocks), never the terms of one
% element's sum, and small problems stay on one thread.  Only Octave's own
% thread runs user functions (those of f02fjf), and a routine called from
% inside one runs as any other call.  The count does not change the BLAS
% that Octave itself uses (for OpenBLAS see OPENBLAS_NUM_THREADS).
%
% Errors: n must be one real number, 0 or a positive integer; a second
% argument is refused.  Each message starts with "orvenf_threads: ".
%
% Example:
%   old = orvenf_threads (1);    % one thread, e.g. beside other jobs
%   ...
%   orvenf_threads (old);        % back to the count before
%
% See also orvenf.

  if nargin > 1
    error ('orvenf_threads: too many arguments: at most one, the thread count');
  end
  if nargin == 0
    old = orvenf_threads_mex ();
    return
  end
  n = varargin{1};
  if ~(isnumeric (n) || islogical (n)) || ~isreal (n) || issparse (n)
    error ('orvenf_threads: the thread count must be a real number, not %s', describe (n));
  end
  if ~isscalar (n)
    error ('orvenf_threads: the thread count must be a single number, not a %s array', ...
           strjoin (arrayfun (@num2str, size (n), 'UniformOutput', false), 'x'));
  end
  n = double (n);
  if isnan (n)
    error ('orvenf_threads: the thread count must be a number, not NaN');
  elseif isinf (n)
    error ('orvenf_threads: the thread count must be finite, not %s', num2str (n));
  elseif n < 0
    error ('orvenf_threads: the thread count must be 0 (the default) or positive, not %s', num2str (n));
  elseif n ~= fix (n)
    error ('orvenf_threads: the thread count must be an integer, not %s', num2str (n, 17));
  elseif n > 2147483647
    error ('orvenf_threads: the thread count %s is too large', num2str (n, 17));
  end
  old = orvenf_threads_mex (n);
end

function text = describe (x)
  if ischar (x)
    text = 'a string';
  elseif ~(isnumeric (x) || islogical (x))
    text = ['a ' class(x)];
  elseif ~isreal (x)
    text = 'a complex number';
  elseif issparse (x)
    text = 'a sparse matrix';
  else
    text = ['a ' class(x)];
  end
end

%!demo
%! ## The count in use, one thread for a while, then back.
%! n = orvenf_threads ()
%! old = orvenf_threads (1);
%! [ev, ifail] = orvenf ('f02aaf', [2 1; 1 2], 2, 2, 1)
%! orvenf_threads (old);
%! back = orvenf_threads ()

%!test
%! ## Set, read back, restore: the returned count is the one before.
%! saved = getenv ("ORVEN_NUM_THREADS");
%! before = orvenf_threads ();
%! assert (before >= 1 && before == fix (before));
%! unwind_protect
%!   old = orvenf_threads (3);
%!   assert (old, before);
%!   assert (orvenf_threads (), 3);
%!   assert (getenv ("ORVEN_NUM_THREADS"), "3");
%!   assert (orvenf_threads (int8 (2)), 3);
%!   setenv ("ORVEN_NUM_THREADS", "5");
%!   assert (orvenf_threads (), 5);
%!   orvenf_threads (0);
%!   assert (isempty (getenv ("ORVEN_NUM_THREADS")));
%!   assert (orvenf_threads () >= 1);
%! unwind_protect_cleanup
%!   setenv ("ORVEN_NUM_THREADS", saved);
%!   if (isempty (saved))
%!     unsetenv ("ORVEN_NUM_THREADS");
%!   endif
%! end_unwind_protect

%!test
%! ## The results are the same bits at one thread and at three.
%! randn ("state", 3);
%! r = randn (300);  s = r + r';
%! saved = getenv ("ORVEN_NUM_THREADS");
%! unwind_protect
%!   orvenf_threads (1);
%!   [e1, v1, f1] = orvenf ("f02abf", s, 300, 300, 300, 0);
%!   orvenf_threads (3);
%!   [e3, v3, f3] = orvenf ("f02abf", s, 300, 300, 300, 0);
%! unwind_protect_cleanup
%!   setenv ("ORVEN_NUM_THREADS", saved);
%!   if (isempty (saved))
%!     unsetenv ("ORVEN_NUM_THREADS");
%!   endif
%! end_unwind_protect
%! assert (f1 == 0 && isequal (e1, e3) && isequal (v1, v3));

%!error <orvenf_threads: the thread count must be 0 \(the default\) or positive, not -1> orvenf_threads (-1)
%!error <orvenf_threads: the thread count must be an integer, not 1.5> orvenf_threads (1.5)
%!error <orvenf_threads: the thread count must be a number, not NaN> orvenf_threads (NaN)
%!error <orvenf_threads: the thread count must be finite, not Inf> orvenf_threads (Inf)
%!error <orvenf_threads: the thread count must be a single number, not a 1x2 array> orvenf_threads ([1 2])
%!error <orvenf_threads: the thread count must be a real number, not a string> orvenf_threads ('2')
%!error <orvenf_threads: too many arguments> orvenf_threads (1, 2)
