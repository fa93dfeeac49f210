;; Voice set-up for the game's spoken names, loaded by make_voices.py before
;; each text.  Festival with the CMU US SLT HTS voice (a clear female voice),
;; spoken a little slower than normal for young children.
(voice_cmu_us_slt_arctic_hts)
;; -r: speaking-rate factor of the HTS engine (below 1 = slower).
(set! hts_engine_params (append hts_engine_params (list '("-r" 0.9))))

;; Pronunciations the dictionary gets wrong for our words.
;; FOREarm, not foreARM.
(lex.add.entry '("forearm" nil (((f ao r) 1) ((aa r m) 0))))
;; QUAD-ri-sep, with a full vowel in the last syllable.
(lex.add.entry '("quadricep" nil (((k w aa) 1) ((d r ax) 0) ((s eh p) 0))))
