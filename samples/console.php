<?
// Пишет в консоль: "Nerit run samples/console.php". Файл в UTF-8, как их пишут в Linux.
echocon("Привет из Nerit!\n");
echocon('2 + 2 = ' . (2 + 2) . "\n");
?>
