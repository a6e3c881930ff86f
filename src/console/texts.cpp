#include "console/texts.h"

namespace spiraletto {

// The title in block capitals five rows high, every letter five columns wide
// with two blanks between letters; trailing blanks pad each row to the
// width the screen expects.
const std::array<std::string_view, 5> kIntroBanner{
    "       @@@@@  @@@@   @@@@@  @@@@    @@@   @      @@@@@  @@@@@  @@@@@   @@@     ",
    "       @      @   @    @    @   @  @   @  @      @        @      @    @   @    ",
    "       @@@@@  @@@@     @    @@@@   @@@@@  @      @@@@     @      @    @   @    ",
    "           @  @        @    @  @   @   @  @      @        @      @    @   @    ",
    "       @@@@@  @      @@@@@  @   @  @   @  @@@@@  @@@@@    @      @     @@@     ",
};

const std::array<std::string_view, 5> kMenuBanner{
    "    @@@@@  @@@@   @@@@@  @@@@    @@@   @      @@@@@  @@@@@  @@@@@   @@@     ",
    "    @      @   @    @    @   @  @   @  @      @        @      @    @   @    ",
    "    @@@@@  @@@@     @    @@@@   @@@@@  @      @@@@     @      @    @   @    ",
    "        @  @        @    @  @   @   @  @      @        @      @    @   @    ",
    "    @@@@@  @      @@@@@  @   @  @   @  @@@@@  @@@@@    @      @     @@@     ",
};

// Justified by doubling blanks between words: every line but the last one
// is filled to the same width.
const std::array<std::string_view, 14> kIntroLines{
    " Lo SPIRALETTO e' un gioco di parole fondato sulla ricerca di particolari parole in una",
    " griglia casuale di lettere, come spiegano in modo dettagliato le pagine dell'Aiuto del",
    " programma. Ogni partita e' una gara tra il giocatore e il computer in questa  ricerca,",
    " e il programma crea ogni volta una  griglia nuova, fatta con le lettere  dell'alfabeto",
    " italiano. Oltre ai  punti di ciascuna  parola trovata, il  giocatore puo'  conquistare",
    " numerosi bonus, che  si sommano tra  loro e  tengono aperta la  sfida fino  all'ultimo",
    " turno. Il gioco si serve  di un dizionario di circa  4000 parole scelte con cura,  che",
    " pero' non puo' eguagliare l'intera lingua italiana: per questo il giocatore puo' usare",
    " anche altre parole  italiane di uso  comune, purche' rispettino  le regole del  gioco.",
    " Combinare le lettere per formare parole e' un esercizio stimolante, che tiene allenate",
    " la memoria e la fantasia. Questo programma per console non ha grafica, a parte il menu",
    " dei colori, che offre 30  combinazioni di sfondo e di  testo: il suo valore sta  tutto",
    " nel contenuto, che richiede  diverse abilita', tra le  quali un ricco vocabolario,  un",
    " buon colpo d'occhio e la pazienza di cercare sempre la parola migliore.",
};

}  // namespace spiraletto
