var
COLN=3;ROWN=12;TITLE=Привет из Quillane;
end var
echo $TITLE, "\n", 'COLN * ROWN = ', $COLN * $ROWN, "\n";
echo 'Сегодня: ', date('d.m.Y');
